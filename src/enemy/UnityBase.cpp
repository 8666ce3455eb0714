/*
 * Turns a task, which is an object handle plus a function pointer, into a declared method name and
 * passes that name to the by-name scheduling of Behaviour. Scheduling goes through KeyOf, which
 * warns when there is no name; querying and cancelling look the name up silently.
 */
#include "enemy/UnityBase.h"

#include <string>

#include "platform/Log.h"

void UnityBase::Task::operator()() const {
    if (invoke_ != nullptr) invoke_(object_.Require(), MethodArgument{});
}

std::string_view UnityBase::Task::MethodName() const {
    const Component* object = object_.Get();
    if (object == nullptr || invoke_ == nullptr) return {};
    // Matches on the function pointer, so the declaration must have stored the same Invoke
    // instantiation that Task::Of takes.
    for (const MethodInfo& method : object->Type().methods())
        if (method.invoke == invoke_) return method.name;
    return {};
}

// A task whose method was never declared cannot be called by name; the author is told which class.
std::string_view UnityBase::KeyOf(const Task& task) const {
    const std::string_view name = task.MethodName();
    if (name.empty()) Log::Warning(std::string("Task of ") + Type().name() + " names no method declared callable by name");
    return name;
}

void UnityBase::Invoke(const Task& task, float Time) {
    const std::string_view name = KeyOf(task);
    if (!name.empty()) Invoke(name, Time);
}

void UnityBase::InvokeRepeating(const Task& task, float StartTime, float Time) {
    const std::string_view name = KeyOf(task);
    if (!name.empty()) InvokeRepeating(name, StartTime, Time);
}

bool UnityBase::IsInvoking(const Task& task) const {
    const std::string_view name = task.MethodName();
    // A nameless task was never scheduled through this class, so false needs no warning.
    return !name.empty() && IsInvoking(name);
}

void UnityBase::CancelInvoke(const Task& task) {
    const std::string_view name = task.MethodName();
    if (!name.empty()) CancelInvoke(name);
}
