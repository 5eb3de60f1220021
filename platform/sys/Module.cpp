// Placeholder until the first class of this library lands.
namespace sys {
int moduleAnchor = 0;
}
