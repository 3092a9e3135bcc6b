#pragma once
// Downloads pictures and files into the device's image store, W + "data/" (W the
// writable directory), and calls the requesters back.
//
// A stored file is named after the MD5 of what it shows (see GetStoredFileName) and is
// listed in the response cache's index for 14 days, so the clean-up at start removes it
// once it has expired. Requests for a file whose download is already running join that
// download: one transfer, then every requester is called back in request order. A body
// is stored only when it is a picture: PNG, JPEG, TIFF or WebP that decodes, or a GIF,
// which the host converts to a PNG in place.
//
// Requesters are held weakly (guard scene, target and the sprite to fill). A requester
// is called back only while its guard scene is the running scene and its target lives.
// Everything runs on the main thread.

#include <cstddef>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/net/CallbackValue.h"
#include "Classes/net/ResourceCallback.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

namespace stage {
class Node;
}

class FHttpClient;
class FHttpResponse;

class CCResourceLoader {
public:
    // Diagnostic log switch.
    static bool s_bShowLog;
    // How long a stored file stays listed: 14 days.
    static constexpr std::time_t kStoreSeconds = 14 * 24 * 60 * 60;
    // The folder of the store under the writable directory.
    static constexpr const char* kStoreFolder = "data";
    // The pause after a failed download before the same file is asked for again.
    static constexpr double kRetryPause = 5.0;

    // One requester: where its answer goes and what it gets back.
    class CallbackRawPackage {
    public:
        // `guardScene` may be null (no guard).
        CallbackRawPackage(stage::Ref* guardScene, ResourceCallback callback, CallbackValue value);
        virtual ~CallbackRawPackage();

        CallbackRawPackage(const CallbackRawPackage&) = delete;
        CallbackRawPackage& operator=(const CallbackRawPackage&) = delete;

        // Calls the requester with (ok, its value) while its guard scene is the running
        // scene and its target lives; true when the call was made.
        bool doCallback(bool ok);
        // False once a guard scene was given and it is not the running scene (or died).
        bool isGuardRunning() const;

        CallbackValue& getValue() { return m_value; }
        const CallbackValue& getValue() const { return m_value; }

    private:
        stage::WeakRef<stage::Ref> m_guardScene;
        bool m_bGuarded = false;
        ResourceCallback m_callback;
        CallbackValue m_value;
    };

    // The HTTP callback of one download. It owns the first requester, which travels
    // with the request (the request's user data); later requesters of the same file
    // wait in the queue map.
    class ResponseRawPackage : public stage::Ref {
    public:
        // Autoreleased.
        static ResponseRawPackage* create(std::unique_ptr<CallbackRawPackage> package);

        void onRequestCompleted(FHttpClient* client, FHttpResponse* response);

        CallbackRawPackage* getPackage() const { return m_package.get(); }
        // Forgets the first requester: the answer then reaches nobody.
        void clearRequestCallBack() { m_package.reset(); }

    protected:
        explicit ResponseRawPackage(std::unique_ptr<CallbackRawPackage> package);
        ~ResponseRawPackage() override;

    private:
        std::unique_ptr<CallbackRawPackage> m_package;
    };

    // -- The store ----------------------------------------------------------------------
    // The stored name of `imageCode` at width x height: the MD5 of the code (with
    // ",width,height" appended first when both are positive), then "." and the code's
    // extension when it has one made of letters and digits.
    static std::string GetStoredFileName(const std::string& imageCode, int width, int height);
    // The text after the last "." of the last path segment, before any "?"; "" when
    // there is none.
    static std::string GetFileExtnameFromUrl(const std::string& url);
    // Takes the image code in `key`; sets `path` to the stored file's full path
    // (creating the store's folder when missing) and `key` to "data/" + name. True when
    // the file can be read.
    static bool existExternalStorage(std::string& key, int width, int height, std::string& path);

    // -- Downloads ----------------------------------------------------------------------
    // Downloads `url` into `value.path` and calls the requester back with `value`. When
    // a download of that path is running already, the requester joins it and 0 is
    // returned; otherwise the transfer id, or 0 when it could not be started (then no
    // callback ever comes). A file whose download failed is not asked for again within
    // kRetryPause seconds of app time: 0 then, and no callback; a later request tries.
    static long doDownloadFileTask(const std::string& url, stage::Ref* guardScene, ResourceCallback callback,
                                   const CallbackValue& value);
    // When a download of `path` is running, takes `package` into its queue and answers
    // true; otherwise marks `path` as being downloaded, leaves `package` alone and
    // answers false.
    static bool existSameRequest(const std::string& path, std::unique_ptr<CallbackRawPackage>& package);

    // Shows the picture file `path` in `node`: a sprite when `nine` is false, a scale-9
    // sprite when it is true. Nothing happens for a null node, an empty path or a node
    // of the other kind; false then, or when the file does not decode.
    static bool SetImage(stage::Node* node, const std::string& path, bool nine);

    // -- State --------------------------------------------------------------------------
    // Downloads running (one per path).
    static std::size_t GetDownloadCount();
    // Requesters waiting for the running download of `path` (not counting the first).
    static std::size_t GetWaitingCount(const std::string& path);
    // Forgets every running download and waiting requester, and which downloads failed
    // lately; answers still on their way are then never delivered.
    static void ClearQueue();

private:
    // A running download: its HTTP callback and the requesters that joined it.
    struct Download {
        stage::RefPtr<ResponseRawPackage> responder;
        std::vector<std::unique_ptr<CallbackRawPackage>> waiting;
    };

    // Process-wide: full path of a file -> its running download.
    static std::map<std::string, Download>& mapCallbackQueue();
    // Process-wide: full path of a file -> app time of its last failed download.
    static std::map<std::string, double>& mapFailedAt();
    static double appTime();
    // Takes the download of `path` that `responder` serves out of the map.
    static Download takeDownload(const std::string& path, const ResponseRawPackage* responder);
};
