// Placeholder until the first class of this library lands.
int tavrikAuthorizationAnchor = 0;
