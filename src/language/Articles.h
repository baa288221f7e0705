#pragma once

#include <QString>
#include <QStringView>

// "a" or "an" for the word that follows, by how the word sounds: "an hour", "a university", "an MRI",
// "a UFO", "an 8".
QString indefiniteArticle(QStringView followingWord);

// `article` ("a" or "an") written in the letter case of `original`: "A", "An", "AN", "a", "an".
QString matchArticleCase(QStringView original, QStringView article);
