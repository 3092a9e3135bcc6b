#pragma once
// A downloaded picture worked on by the answer worker before its callback: the body is
// decoded once (that is the check that it is a picture), written to its file in one step,
// and turned into the renderer's premultiplied surface, so that the main thread only
// lists the file and hands the surface to a texture.

#include <memory>
#include <string>

#include "Classes/net/FPreparedAnswer.h"

namespace stage {
class TextureSurface;
}

struct FDownloadedPicture : FPreparedAnswer {
    enum class Kind { Rejected, Picture, Gif };

    Kind kind = Kind::Rejected;
    // The file was written (only an accepted body is).
    bool stored = false;
    int width = 0, height = 0;
    bool hasAlpha = false;
    // The drawing surface of a decoded picture; null for a GIF (the host converts it).
    std::shared_ptr<stage::TextureSurface> surface;

    // What a body is: a picture the engine decodes (the format told by content), a GIF
    // (its signature anywhere: the host turns those into PNG files), or neither.
    static Kind check(const std::vector<char>& bytes);
    // Decodes, checks and stores a body for the file `path`; on the calling thread.
    static FDownloadedPicture prepare(std::vector<char> body, const std::string& path);
    static FAnswerPreparer preparer(const std::string& path);
};
