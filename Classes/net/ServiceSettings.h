#pragma once
// Where the services of this deployment live and how the client identifies itself to
// them, read from a JSON settings file at start. Nothing here is compiled in except the
// OAuth client id's default: the client secret in particular comes only from the file,
// and no message of this class ever shows a value.
//
// The file is one JSON object with a text member per setting. A missing file, a file that
// is not a JSON object, or a missing, empty or non-text member is an error that names
// the file and the member; only OAuthClientId may be left out (or empty) and then takes
// its default. Two optional whole numbers shorten the HTTP client's bounds for a test
// service (ConnectTimeoutSeconds, NoProgressTimeoutSeconds, 1 to 600); a file without
// them keeps the client's own.

#include <string>

class ServiceSettings {
public:
    // The client id used when the file gives none.
    static constexpr const char* kDefaultOAuthClientId = "vhh.yqsxpam.jvch.zvhx";
    // The environment variable that names the settings file (the hosts set it).
    static constexpr const char* kEnvironmentVariable = "VEXO_CONFIG";

    // -- Loading the process-wide settings ------------------------------------------------
    // Reads the file at `path`; on success its settings become the process-wide ones. On
    // failure `error` says what is wrong and the process-wide settings stay as they were.
    static bool load(const std::string& path, std::string& error);
    // load() on the file that VEXO_CONFIG names; an error when the variable is unset.
    static bool loadFromEnvironment(std::string& error);
    // Reads settings from the text of a file; `source` names it in the error. `out` is
    // left as it was on failure.
    static bool parse(const std::string& text, const std::string& source, ServiceSettings& out, std::string& error);

    // The process-wide settings: those of the last successful load, all empty before one.
    static const ServiceSettings& get();
    static bool isLoaded();
    // Makes `settings` the process-wide ones (tools and tests that build them in code).
    static void install(const ServiceSettings& settings);
    // Forgets the process-wide settings, as before the first load.
    static void reset();

    // -- The settings ---------------------------------------------------------------------
    // Base URLs end with "/"; the calls append their paths directly.
    std::string ContentApiBaseUrl;
    std::string AccountApiBaseUrl;
    std::string OAuthClientId = kDefaultOAuthClientId;
    std::string OAuthClientSecret;
    // The remote properties file and the type configuration file, as whole URLs.
    std::string ConfigPropertiesUrl;
    std::string TypeConfUrl;
    std::string PushServerBaseUrl;
    std::string PushStagingServerBaseUrl;
    std::string FanPageUrl;
    // The category whose shelves are the promotions.
    std::string PromotionCategoryCode;
    // 0: the HTTP client's own bound.
    int ConnectTimeoutSeconds = 0;
    int NoProgressTimeoutSeconds = 0;

private:
    static ServiceSettings& current();
    static bool& loaded();
};
