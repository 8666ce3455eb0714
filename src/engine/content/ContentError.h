#pragma once
// One problem found in content, located by file, object path and field.
#include <string>

struct ContentError {
    std::string file;
    std::string object;
    std::string field;
    std::string message;

    std::string Text() const {
        std::string text = file;
        if (!object.empty()) text += ": " + object;
        if (!field.empty()) text += ": " + field;
        return text + ": " + message;
    }
};
