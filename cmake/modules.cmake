# Engine (namespace stage), lowest layer first.
vexo_module(stage_base      engine/base      Threads::Threads)
vexo_module(stage_io        engine/io        PkgConfig::PNG PkgConfig::JPEG PkgConfig::TIFF PkgConfig::WEBP)
vexo_module(stage_nodes     engine/nodes)
vexo_module(stage_actions   engine/actions)
vexo_module(stage_input     engine/input)
vexo_module(stage_director  engine/director)
vexo_module(stage_net       engine/net       PkgConfig::CURL Threads::Threads)
vexo_module(stage_render    engine/render    PkgConfig::PANGOCAIRO)

# The system.
vexo_module(vexo_toolkit    Classes/toolkit  PkgConfig::TINYXML2 PkgConfig::JSONCPP)
vexo_module(vexo_netlayer   Classes/net      PkgConfig::CURL PkgConfig::JSONCPP PkgConfig::PANGOCAIRO)
vexo_module(vexo_data       Classes/data     PkgConfig::JSONCPP PkgConfig::SODIUM)
vexo_module(vexo_platform   Classes/platform PkgConfig::JSONCPP)
vexo_module(vexo_app        Classes          PkgConfig::JSONCPP)
vexo_module(vexo_screens    Classes/screens/** PkgConfig::JSONCPP)
target_include_directories(vexo_platform SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})

# Engine modules that every engine-level test links.
set(STAGE_CORE stage_base stage_io stage_nodes stage_actions stage_input stage_director)
