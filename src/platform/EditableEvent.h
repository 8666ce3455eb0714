#pragma once
// An event that scene content and scripts both listen to: content-bound listeners (object, component,
// method name) run first, in the order bound, then script listeners, in the order added.
#include <vector>

#include "platform/ComponentType.h"
#include "platform/Delegate.h"
#include "platform/Handle.h"

class EditableEvent {
public:
    struct Binding {
        Handle<Component> target;
        const MethodInfo* method;
        MethodArgument argument;
    };

    void Bind(Component& target, const MethodInfo& method, MethodArgument argument = {});
    void AddListener(Delegate<void()> listener) { listeners_.push_back(listener); }
    void RemoveAllListeners() { listeners_.clear(); }
    const std::vector<Binding>& bindings() const { return bindings_; }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Each listener runs inside its own callback boundary: one failing listener does not stop the rest.
    void Invoke() const;

private:
    std::vector<Binding> bindings_;
    std::vector<Delegate<void()>> listeners_;
};

// Editable events are content fields: the loader binds their listeners by object, component and method.
template <>
struct FieldTypeOf<EditableEvent> {
    static const FieldType& Get() {
        static const FieldType type = [] {
            FieldType t{FieldKind::Event, "event"};
            t.bindEvent = [](void* field, Component& target, const MethodInfo& method, const MethodArgument& argument) {
                static_cast<EditableEvent*>(field)->Bind(target, method, argument);
            };
            return t;
        }();
        return type;
    }
};
