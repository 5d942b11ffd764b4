// Replaced as the localization library fills in.
