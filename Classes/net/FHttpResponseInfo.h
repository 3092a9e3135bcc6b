#pragma once
// Statistics of one finished transfer, as libcurl reports them. Times are in seconds,
// sizes in bytes, speeds in bytes per second; a content length libcurl does not know
// is -1.

#include <string>

class FHttpResponseInfo {
public:
    FHttpResponseInfo() = default;
    FHttpResponseInfo(const FHttpResponseInfo& other) = default;
    FHttpResponseInfo& operator=(const FHttpResponseInfo& other) = default;
    virtual ~FHttpResponseInfo() = default;

    // Zeroes every number and empties both addresses.
    void clear();

    double nameLookupTime = 0;
    double connectTime = 0;
    double tlsConnectTime = 0;
    double preTransferTime = 0;
    double startTransferTime = 0;
    double totalTime = 0;
    double redirectTime = 0;
    long redirectCount = 0;
    long fileTime = 0;
    double bytesUploaded = 0;
    double bytesDownloaded = 0;
    double uploadSpeed = 0;
    double downloadSpeed = 0;
    long headerSize = 0;
    long requestSize = 0;
    double downloadContentLength = 0;
    double uploadContentLength = 0;
    std::string primaryIp;
    long primaryPort = 0;
    std::string localIp;
    long localPort = 0;
};
