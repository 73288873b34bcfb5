// Layer low.
#pragma once
