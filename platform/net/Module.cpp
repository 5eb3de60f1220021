// Placeholder until the first class of this library lands.
namespace net {
int moduleAnchor = 0;
}
