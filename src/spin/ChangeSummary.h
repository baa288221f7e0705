#pragma once

#include "SpunArticles.h"

#include <QString>

// How much the variants of one spin change their base: the mean and the least
// share of the base's words changed (SpunArticleList::changedShare).
struct ChangeSummary
{
    int variants = 0;
    double mean = 0;
    double minimum = 0;
};

// Over elements first .. first + count - 1; all zero when count < 1.
ChangeSummary summarizeChanges(const SpunArticleList& articles, int first, int count);

// "Changed: 12.7 % of words" for a share of 0.127.
QString changedShareText(double share);
