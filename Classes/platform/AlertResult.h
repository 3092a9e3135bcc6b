#pragma once
// The answer to a host alert, posted on the notification centre under the name the host
// gave: which button the user chose.

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class AlertResult : public stage::Ref {
public:
    // Autoreleased.
    static AlertResult* create(const std::string& name, std::int32_t buttonIndex);
    // Held by the caller alone, for an answer that may come when no frame follows to
    // drain the autorelease pool.
    static stage::RefPtr<AlertResult> createOwned(const std::string& name, std::int32_t buttonIndex);

    const std::string& getName() const { return m_strName; }
    // As the host numbers its buttons.
    std::int32_t getButtonIndex() const { return m_iButtonIndex; }

protected:
    AlertResult(std::string name, std::int32_t buttonIndex) : m_strName(std::move(name)), m_iButtonIndex(buttonIndex) {}

private:
    // A copy, so that an observer may keep the result beyond the delivery.
    std::string m_strName;
    std::int32_t m_iButtonIndex = 0;
};
