#pragma once
// The parser base of the data manager: the API dispatcher files every answer through the
// object this points at.

class DataBaseManager {
public:
    virtual ~DataBaseManager() = default;

    // The application's data manager, set during launch before any API task runs.
    static DataBaseManager* s_DataBaseManager;
};
