#pragma once
// Reading and writing article files lives here.
