export { badgeImageFor, badgeUrl, type BadgeImage, type BadgeLike } from './badgeImage';
