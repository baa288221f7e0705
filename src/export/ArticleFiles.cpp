#include "ArticleFiles.h"
