/*
 * Turns a downloaded body into a verdict, a stored file and a drawing surface. preparer binds
 * prepare to a path for a later call, and check gives the same verdict without storing anything.
 */
#include "Classes/net/FDownloadedPicture.h"

#include <string_view>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/TextureSurface.h"

namespace {

// The directory part of `path`, without the trailing "/".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "a/b.png" gives "a"; "b.png" and "/b.png" give an empty string, for which prepare creates no
    // folder.
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

bool isGif(const std::vector<char>& bytes) {
    // The length is passed explicitly because the body has no terminator and may contain zero
    // bytes.
    const std::string_view text(bytes.data(), bytes.size());
    return text.find("GIF89a") != std::string_view::npos || text.find("GIF87a") != std::string_view::npos;
}

}  // namespace

FDownloadedPicture::Kind FDownloadedPicture::check(const std::vector<char>& bytes) {
    if (bytes.empty()) return Kind::Rejected;
    stage::Image image;
    if (image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
        return Kind::Picture;
    return isGif(bytes) ? Kind::Gif : Kind::Rejected;
}

FDownloadedPicture FDownloadedPicture::prepare(std::vector<char> body, const std::string& path) {
    FDownloadedPicture picture;
    stage::Image image;
    // Decoding comes first, so a body the engine can decode counts as Picture even if it contains
    // a GIF signature.
    if (!body.empty() &&
        image.initWithImageData(reinterpret_cast<const unsigned char*>(body.data()), body.size())) {
        picture.kind = Kind::Picture;
    } else if (!body.empty() && isGif(body)) {
        picture.kind = Kind::Gif;
    }
    if (picture.kind != Kind::Rejected && !path.empty()) {
        stage::FileUtils& files = stage::FileUtils::getInstance();
        const std::string folder = folderOf(path);
        if (!folder.empty()) files.createDirectory(folder);
        picture.stored = files.writeFileAtomically(path, body.data(), body.size());
    }
    // An empty path or a failed write leaves kind at Picture, but with no surface and a size of 0
    // by 0.
    if (picture.kind == Kind::Picture && picture.stored) {
        picture.width = image.getWidth();
        picture.height = image.getHeight();
        picture.hasAlpha = image.hasAlpha();
        picture.surface = stage::TextureSurface::fromPixels(image.getData().data(), picture.width, picture.height);
    }
    // Moved only now, since the write above reads it; a rejected body is handed back too.
    picture.body = std::move(body);
    return picture;
}

FAnswerPreparer FDownloadedPicture::preparer(const std::string& path) {
    // The path is captured by copy because the caller's string may be gone when this runs.
    return [path](std::vector<char> body) -> std::shared_ptr<FPreparedAnswer> {
        return std::make_shared<FDownloadedPicture>(prepare(std::move(body), path));
    };
}
