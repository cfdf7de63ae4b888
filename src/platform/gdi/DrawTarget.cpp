/*
 * Keeps a table from target names to surfaces, held as plain pointers it does not own.
 * Registration and lookup both pass names through canonical, so an alias and its full name share
 * one entry. An unknown name becomes an empty key, which registering ignores and lookup answers
 * with null.
 */
#include "platform/gdi/DrawTarget.h"

#include <QHash>

namespace gdi {

namespace {

QHash<QString, Surface*>& registry()
{
    static QHash<QString, Surface*> r;
    return r;
}

QString canonical(const QString& name)
{
    if (name == QLatin1String("Druck"))
        return target::Printer;
    if (name == QLatin1String("Bild"))
        return target::Picture;
    if (name == target::Map || name == target::Printer || name == target::Picture ||
        name == target::PageView)
        return name;
    return {};
}

}  // namespace

void registerDrawTarget(const QString& name, Surface* surface)
{
    const QString key = canonical(name);
    if (key.isEmpty())
        return;
    if (surface)
        registry().insert(key, surface);
    else
        registry().remove(key);
}

void unregisterDrawTarget(Surface* surface)
{
    // A surface may stand under several names, so the whole table is searched; erase returns the
    // iterator to continue with.
    auto& r = registry();
    for (auto it = r.begin(); it != r.end();) {
        if (it.value() == surface)
            it = r.erase(it);
        else
            ++it;
    }
}

Surface* drawTarget(const QString& name)
{
    const QString key = canonical(name);
    return key.isEmpty() ? nullptr : registry().value(key, nullptr);
}

Surface* drawTarget(int number)
{
    switch (number) {
    case 1: return drawTarget(target::Map);
    case 2: return drawTarget(target::Picture);
    case 3: return drawTarget(target::Printer);
    default: return nullptr;
    }
}

}  // namespace gdi
