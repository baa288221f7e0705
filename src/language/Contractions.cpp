#include "Contractions.h"

#include <algorithm>
#include <iterator>

namespace {

struct Piece
{
    const char* text;
    bool start; // before the apostrophe
    WordClass wordClass;
};

using C = WordClass;

const Piece kPieces[] = {
    { "ain", true, C::Auxiliary },
    { "aren", true, C::Auxiliary },
    { "couldn", true, C::Auxiliary },
    { "didn", true, C::Auxiliary },
    { "doesn", true, C::Auxiliary },
    { "don", true, C::Auxiliary },
    { "hadn", true, C::Auxiliary },
    { "hasn", true, C::Auxiliary },
    { "haven", true, C::Auxiliary },
    { "isn", true, C::Auxiliary },
    { "mightn", true, C::Auxiliary },
    { "mustn", true, C::Auxiliary },
    { "needn", true, C::Auxiliary },
    { "shan", true, C::Auxiliary },
    { "shouldn", true, C::Auxiliary },
    { "wasn", true, C::Auxiliary },
    { "weren", true, C::Auxiliary },
    { "won", true, C::Auxiliary },
    { "wouldn", true, C::Auxiliary },
    { "d", false, C::Auxiliary },
    { "ll", false, C::Auxiliary },
    { "m", false, C::Auxiliary },
    { "re", false, C::Auxiliary },
    { "s", false, C::Particle }, // a possessive as often as "is" or "has"
    { "t", false, C::Particle },
    { "ve", false, C::Auxiliary },
};

const Piece* findPiece(QStringView lowerWord)
{
    const auto it = std::find_if(std::begin(kPieces), std::end(kPieces),
        [lowerWord](const Piece& p) { return lowerWord == QLatin1StringView(p.text); });
    return it == std::end(kPieces) ? nullptr : it;
}

} // namespace

bool isContractionStart(QStringView lowerWord)
{
    const Piece* piece = findPiece(lowerWord);
    return piece && piece->start;
}

bool isContractionEnding(QStringView lowerWord)
{
    const Piece* piece = findPiece(lowerWord);
    return piece && !piece->start;
}

WordClass contractionPieceClass(QStringView lowerWord)
{
    const Piece* piece = findPiece(lowerWord);
    return piece ? piece->wordClass : WordClass::Unknown;
}
