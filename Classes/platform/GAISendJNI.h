#pragma once
// The host methods of the tracker-based analytics service, one function each. A host
// without the method makes the call do nothing.

#include <string>

void GAISendEventJNI(const std::string& tracker, const std::string& category, const std::string& action,
                     const std::string& label, int value);
void GAISendViewJNI(const std::string& tracker, const std::string& screen);
void GAISendTimingJNI(const std::string& tracker, const std::string& category, int interval, const std::string& name,
                      const std::string& label);
void GAISendExceptionJNI(const std::string& tracker, const std::string& description, bool fatal);
void GAISendSessionStartJNI(const std::string& tracker, bool start);
