#pragma once

#include <QString>

class LanguageModel;

// The trigram model of a path, read once per process and shared read-only by every analysis:
// reading it takes far longer than scoring a whole article. Null (with *error set) when the file
// cannot be read; a failed path is not read again. Safe to call from several threads; the first
// caller of a path reads it while the others wait.
const LanguageModel* sharedLanguageModel(const QString& path, QString* error = nullptr);
