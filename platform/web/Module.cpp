// Placeholder until the first class of this library lands.
namespace web {
int moduleAnchor = 0;
}
