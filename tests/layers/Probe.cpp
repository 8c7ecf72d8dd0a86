// Built only by the layering checks: one include, compiled as part of one
// library, which either reaches the header or must not.
#include PROBE_HEADER
