// A name that lives in low and in high: including it from low is not an upward include.
#pragma once
