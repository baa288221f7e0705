#include "Icons.h"

#include <QHash>

// Outside any namespace, as Q_INIT_RESOURCE needs.
static void registerIconResource()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

QIcon cached(const QString& name)
{
    // The resource lives in a static library, so it is registered by hand once.
    static const bool registered = (registerIconResource(), true);
    Q_UNUSED(registered);
    static QHash<QString, QIcon> icons;
    auto it = icons.find(name);
    if (it == icons.end())
        it = icons.insert(name, QIcon(QStringLiteral(":/icons/") + name));
    return it.value();
}

}

namespace Icons {

QIcon program()
{
    return cached(QStringLiteral("program.svg"));
}

QIcon edit()
{
    return cached(QStringLiteral("edit.svg"));
}

QIcon remove()
{
    return cached(QStringLiteral("delete.svg"));
}

QIcon add()
{
    return cached(QStringLiteral("add.svg"));
}

}
