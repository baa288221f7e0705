#pragma once

#include <QString>

class LanguageModel;
class Settings;

// The trigram model of a path, read once per process and shared read-only by every analysis:
// reading it takes far longer than scoring a whole article. Null (with *error set) when the file
// cannot be read; a failed path is not read again. Safe to call from several threads; the first
// caller of a path reads it while the others wait.
const LanguageModel* sharedLanguageModel(const QString& path, QString* error = nullptr);

// The shared model the settings name, or the default model when they name none. A model the user
// named that cannot be read would fail the same way at every start: its setting is removed, `notice`
// gets the one message that says so, and the default model is read instead. Null (with *error set)
// when no model can be read.
const LanguageModel* settingsLanguageModel(Settings& settings, QString* error, QString* notice);
