// The memory functions the compiler may call for copies and clears of
// records. Plain byte loops: string instructions would assume ES = DS, and
// the platform leaves ES pointing wherever its last far access went.

#include <stddef.h>

extern "C" {

void* memcpy(void* to, const void* from, size_t bytes) {
  unsigned char* d = static_cast<unsigned char*>(to);
  const unsigned char* s = static_cast<const unsigned char*>(from);
  for (size_t i = 0; i < bytes; ++i)
    d[i] = s[i];
  return to;
}

void* memmove(void* to, const void* from, size_t bytes) {
  unsigned char* d = static_cast<unsigned char*>(to);
  const unsigned char* s = static_cast<const unsigned char*>(from);
  if (d < s) {
    for (size_t i = 0; i < bytes; ++i)
      d[i] = s[i];
  } else {
    for (size_t i = bytes; i > 0; --i)
      d[i - 1] = s[i - 1];
  }
  return to;
}

void* memset(void* to, int value, size_t bytes) {
  unsigned char* d = static_cast<unsigned char*>(to);
  for (size_t i = 0; i < bytes; ++i)
    d[i] = static_cast<unsigned char>(value);
  return to;
}
}
