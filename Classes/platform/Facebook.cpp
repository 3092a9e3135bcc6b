/*
 * Forwards share calls to an implementation this object owns; after Finalize they behave as they
 * do before Initialize.
 */
#include "Classes/platform/Facebook.h"

Facebook::Facebook() = default;

Facebook::~Facebook() = default;

bool Facebook::Initialize() {
    // The old implementation is destroyed before its successor is made, so the two do not overlap.
    Finalize();
    m_pImpl = __createSystemFacebook();
    return true;
}

void Facebook::Finalize() { m_pImpl.reset(); }

void Facebook::doFaceBook(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
                          const std::string& t5, const std::string& t6) {
    if (m_pImpl) m_pImpl->doFaceBook(t1, t2, t3, t4, t5, t6);
}

bool Facebook::handleOpenURL(const std::string& url) { return m_pImpl ? m_pImpl->handleOpenURL(url) : false; }

void Facebook::doLogout() {
    if (m_pImpl) m_pImpl->doLogout();
}
