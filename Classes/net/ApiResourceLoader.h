#pragma once
// Pictures of the catalogue for sprites: posters, banners and logos from the content
// service's image resizer, through the image store of CCResourceLoader.

#include <string>

#include "Classes/net/ResourceCallback.h"

namespace stage {
class Node;
class Ref;
}  // namespace stage

class ApiResourceLoader {
public:
    // Shows the picture `imageCode` at width x height in the sprite `node`. A picture
    // already stored is applied at once and nobody is called back; 0 is returned. Any
    // other picture is downloaded (joining a download of the same file that is running,
    // which also returns 0) and `callback` later receives (ok, value) with `node`,
    // `index` and `extra` as given and the stored file's path, while `guardScene` (may
    // be null) is the running scene; the callback shows the picture (SetImage). Returns
    // the transfer id of a new download, or 0 when none was started. An empty code asks
    // for nothing. `refresh` is not used.
    static long doGetSpriteImage(bool refresh, stage::Ref* guardScene, ResourceCallback callback, stage::Node* node,
                                 int index, const std::string& extra, const std::string& accessToken,
                                 const std::string& imageCode, int width, int height);

    // The resizer's address for a picture: the content service's base URL, then
    // "image/resize?&access_token=..&imagecode=..&width=..&height=..", token and code
    // escaped.
    static std::string GetImageUrl(const std::string& accessToken, const std::string& imageCode, int width,
                                   int height);
};
