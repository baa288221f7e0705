#pragma once
// The spin engine lives here.
