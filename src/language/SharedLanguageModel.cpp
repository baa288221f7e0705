#include "SharedLanguageModel.h"

#include "LanguageModel.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace {

struct Loaded
{
    std::unique_ptr<LanguageModel> model;
    QString error;
};

} // namespace

const LanguageModel* sharedLanguageModel(const QString& path, QString* error)
{
    static QMutex lock;
    static QHash<QString, std::shared_ptr<Loaded>> models;
    QMutexLocker locker(&lock);
    std::shared_ptr<Loaded>& slot = models[path];
    if (!slot) {
        slot = std::make_shared<Loaded>();
        auto model = std::make_unique<LanguageModel>();
        if (model->load(path, &slot->error))
            slot->model = std::move(model);
    }
    if (!slot->model && error)
        *error = slot->error;
    return slot->model.get();
}
