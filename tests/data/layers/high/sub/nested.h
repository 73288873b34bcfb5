// Layer high, below a subfolder that is no layer of its own.
#pragma once
