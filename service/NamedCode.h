#pragma once

#include <string>

// A code with its display name: categories, genres, shelf categories.
struct NamedCode {
    std::string code;
    std::string name;
};
