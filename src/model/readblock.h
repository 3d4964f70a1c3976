#pragma once
// Scratch records of the download's read-block builder.
#include <vector>

struct ReadBlockMember {};
struct ReadBlock {};
