#pragma once
// Component types by the names scene files use.
#include <map>
#include <string>
#include <string_view>
#include <vector>

class ComponentType;

class ComponentRegistry {
public:
    void Add(const ComponentType& type);
    const ComponentType* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
};
