/*
 * Supplies the fixed title and text of the sample article; each call builds its string from a
 * literal.
 */
#include "SampleArticle.h"

namespace SampleArticle {

QString title()
{
    return QStringLiteral("Egyptians");
}

QString text()
{
    // The adjacent literals join into one string, so keep the header's character count in step
    // when editing them.
    return QStringLiteral(
        "Thanks to documented evidence of the Egyptians' use of sundials, most historians credit them with being the "
        "first civilization to divide the day into smaller parts. Their oldest known shadow clock, a simple bar of "
        "stone marked with hours, dates from about 1500 B.C. and was turned east at sunrise and turned west at noon. "
        "Such devices made the working day easier to share. ");
}

}
