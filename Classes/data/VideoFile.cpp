#include "Classes/data/VideoFile.h"

#include "Classes/data/JsonUtil.h"

void VideoFile::setData(const Json::Value& json) {
    JsonUtil::parse(filekey, "filekey", json);
    JsonUtil::parse(filename, "filename", json);
    JsonUtil::parse(filetype, "filetype", json);
    JsonUtil::parse(filesize, "filesize", json);
    JsonUtil::parse(filelength, "filelength", json);
    JsonUtil::parse(videocode, "videocode", json);
}
