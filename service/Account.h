#pragma once

#include <string>

// One account of the account service.
struct Account {
    std::string account;  // the e-mail address the user signs in with
    std::string passwordHash;
    std::string cuid;
    std::string privilege;    // "10" paid, "09" single, "05" cancelled, "02" trial, "00" none
    std::string accountType;  // "00" is the guest
    std::string validtime;    // end of the service, "" when none
    bool verified = true;     // the e-mail link has been followed
    bool blocked = false;
    // A result code that a correct sign-in answers in place of success ("0070001": the
    // account is bound to a social-network sign-in; "0001006": the service fails), "" none.
    std::string signInCode;
};
