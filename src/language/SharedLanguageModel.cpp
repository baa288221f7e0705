/*
 * Loads each trigram model file at most once per process and gives every caller the same read-only
 * instance. A failure is remembered, so a bad path is not read again. settingsLanguageModel reads
 * the path from the settings, and falls back to the default model after clearing a setting that
 * cannot be loaded.
 */
#include "SharedLanguageModel.h"

#include "LanguageModel.h"
#include "Settings.h"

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
    // operator[] inserts an empty slot on first use. The shared_ptr keeps each Loaded at one
    // address while the hash grows, so returned pointers stay valid. The lock is held through the
    // load.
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

const LanguageModel* settingsLanguageModel(Settings& settings, QString* error, QString* notice)
{
    if (notice)
        notice->clear();
    const QString defaultPath = LanguageModel::defaultPath();
    const QString path = settings.value(Settings::LanguageModelKey, defaultPath);
    QString reason;
    // A failed default path is not retried under another name: its error is passed on and null is
    // returned.
    if (const LanguageModel* model = sharedLanguageModel(path, &reason); model || path == defaultPath) {
        if (!model && error)
            *error = reason;
        return model;
    }
    settings.remove(Settings::LanguageModelKey);
    settings.sync();
    if (notice)
        *notice = QStringLiteral("The language model set in the settings cannot be used: %1\nThe setting is "
                                 "cleared; the default model (%2) is used instead.")
                      .arg(reason, defaultPath);
    return sharedLanguageModel(defaultPath, error);
}
