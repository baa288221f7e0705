#pragma once

#include "SentenceLexer.h"
#include "SentenceRewrites.h"

// The rule families over one lexed sentence; each appends the sites it finds. findRewriteSites
// runs the ones asked for.
void findPhraseSites(QStringView sentence, const Lexemes& lexemes, QList<RewriteSite>* sites);
void findContractionSites(QStringView sentence, const Lexemes& lexemes, QList<RewriteSite>* sites);
void findPairSites(QStringView sentence, const Lexemes& lexemes, QList<RewriteSite>* sites);
void findNumberSites(QStringView sentence, const Lexemes& lexemes, QList<RewriteSite>* sites);
void findClauseSites(
    QStringView sentence, const Lexemes& lexemes, const RewriteContext& context, QList<RewriteSite>* sites);
void findOpeningSites(
    QStringView sentence, const Lexemes& lexemes, const RewriteContext& context, QList<RewriteSite>* sites);

// "People often forget." <-> "Often, people forget.": an adverb of frequency before the verb or at
// the front, one way per sentence; `last` as for findMove.
void findAdverbSites(const Lexemes& lexemes, qsizetype last, const RewriteContext& context, QList<RewriteSite>* sites);

// A sentence moves one way only: by `front` (an opening part to the end), or by `end` (a closing
// part to the front) where `front` found nothing. Nothing moves in a sentence without a `last`
// lexeme to move up to (-1).
using MoveRule = void (*)(const Lexemes&, qsizetype last, const RewriteContext&, QList<RewriteSite>*);
void findMove(const Lexemes& lexemes, qsizetype last, const RewriteContext& context, MoveRule front, MoveRule end,
    QList<RewriteSite>* sites);

// Pieces of a form.
RewritePiece keptPiece(qint32 from, qint32 to, FirstLetter firstLetter = FirstLetter::Keep);
RewritePiece newText(const QString& text);
// `replacement` with a capital when `original` starts with one; "i" alone or before an
// apostrophe is always "I".
QString inCaseOf(const Lexeme& original, QString replacement);
// A site of one form.
RewriteSite oneFormSite(
    RewriteFamily family, const QString& rule, qint32 start, qint32 end, const QList<RewritePiece>& pieces);

// How the first word of a part that no longer opens the sentence is written: lower case unless it
// is "I", a name (by the context) or written in capitals.
FirstLetter loweredFirstWord(const Lexeme& first, const RewriteContext& context);
