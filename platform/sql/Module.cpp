// Placeholder until the first class of this library lands.
namespace sql {
int moduleAnchor = 0;
}
