// Layer high.
#pragma once
