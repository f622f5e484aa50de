/*
 * Returns the engine version as a string literal, valid forever.
 */
namespace furrow {
const char* engineVersion() { return "0.1"; }
}
