#pragma once
// The host methods of the Webtrends analytics service. The texts pass unchanged; what
// they mean is the host's business. A host without the method makes the call do nothing.

#include <string>

void WebtrendsOnScreenViewJNI(const std::string& a1, const std::string& a2, const std::string& a3);
void WebtrendsOnButtonClickJNI(const std::string& a1, const std::string& a2, const std::string& a3,
                               const std::string& a4, const std::string& a5, const std::string& a6);
void WebtrendsOnMemberDataJNI(const std::string& a1, const std::string& a2, const std::string& a3,
                              const std::string& a4, const std::string& a5, const std::string& a6,
                              const std::string& a7);
