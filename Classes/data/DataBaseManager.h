#pragma once
// The parser base of the data manager: the API dispatcher files every answer through the
// object this points at.

#include "Classes/net/FHttpResponseInfo.h"

class DataBaseManager {
public:
    virtual ~DataBaseManager() = default;

    // The application's data manager, set during launch before any API task runs.
    static DataBaseManager* s_DataBaseManager;

    // Statistics of the last answer the dispatcher received (when the HTTP client
    // collects them).
    virtual void setResponseInfo(const FHttpResponseInfo& info) { m_responseInfo = info; }
    const FHttpResponseInfo& getResponseInfo() const { return m_responseInfo; }

protected:
    FHttpResponseInfo m_responseInfo;
};
