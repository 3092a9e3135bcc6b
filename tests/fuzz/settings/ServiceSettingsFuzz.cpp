// Arbitrary bytes as the service settings file: either every setting is read, or the file
// is refused with a message and the settings are left as they were.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/net/ServiceSettings.h"
#include "fuzz/FuzzCheck.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ServiceSettings out;
    out.FanPageUrl = "kept";
    std::string error;
    if (ServiceSettings::parse(text, "settings.json", out, error)) {
        for (const std::string* value : {&out.ContentApiBaseUrl, &out.AccountApiBaseUrl, &out.OAuthClientId,
                                         &out.OAuthClientSecret, &out.ConfigPropertiesUrl, &out.TypeConfUrl,
                                         &out.PushServerBaseUrl, &out.PushStagingServerBaseUrl, &out.FanPageUrl,
                                         &out.PromotionCategoryCode})
            check(!value->empty());
    } else {
        check(!error.empty() && error.find("settings.json") != std::string::npos);
        check(out.FanPageUrl == "kept" && out.ContentApiBaseUrl.empty());
    }
    return 0;
}
