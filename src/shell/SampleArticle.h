#pragma once

#include <QString>

// The article that "Load Sample/Example Data" puts into the input window.
namespace SampleArticle {
QString title();
// One paragraph of three sentences, 373 characters, ending with a full stop and a blank.
QString text();
}
