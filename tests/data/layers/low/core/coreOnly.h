// Lowest layer (low/core): every layer may include it.
#pragma once
