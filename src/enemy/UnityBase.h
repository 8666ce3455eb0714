#pragma once
// Base of scripts that schedule their own methods by a callable instead of a name string. A task is
// keyed by its method's name alone: the call always lands on the same-named method of this object,
// through the ordinary delayed calls by name, so string-scheduled calls of that name are the same key.
#include <string_view>

#include "platform/Behaviour.h"

class UnityBase : public Behaviour {
public:
    // An argument-less method bound to a script object. Its name is found in the declaration of the
    // bound object's class, so only methods declared callable by name can be scheduled.
    class Task {
    public:
        Task() = default;
        template <auto Method, class Object>
        static Task Of(Object& object) {
            Task task;
            task.object_ = Handle<Component>(static_cast<Component*>(&object));
            task.invoke_ = &detail::MethodTraits<Method>::template Invoke<typename ClassOf<Method>::Type>;
            return task;
        }
        // Calls the method on the object the task is bound to.
        void operator()() const;
        // The method's declared name, or empty when the bound class does not declare it.
        std::string_view MethodName() const;

    private:
        template <auto M>
        struct ClassOf;
        template <class C, class R, R (C::*M)()>
        struct ClassOf<M> {
            using Type = C;
        };
        Handle<Component> object_;
        void (*invoke_)(Component&, const MethodArgument&) = nullptr;
    };

    using Behaviour::CancelInvoke;
    using Behaviour::Invoke;
    using Behaviour::InvokeRepeating;
    using Behaviour::IsInvoking;

    void Invoke(const Task& task, float Time);
    void InvokeRepeating(const Task& task, float StartTime, float Time);
    bool IsInvoking(const Task& task) const;
    void CancelInvoke(const Task& task);

private:
    std::string_view KeyOf(const Task& task) const;
};
